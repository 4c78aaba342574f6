; Memory blocks and their arena headers: the chain from the PSP's block,
; allocate, free, resize and the errors DOS gives.
        org 0x100
%include "record.inc"
main:   recopen
        mov [own_psp], cs
        call walk               ; the program holds the rest of memory
        mov ax, cs
        dec ax
        mov es, ax
        mov ax, [es:3]          ; its size ends where the PSP says memory ends
        mov cx, cs
        add ax, cx
        sub ax, [2]
        rec M_AX
        mov ah, 0x4A            ; keep 64 KB
        mov bx, 0x1000
        push cs
        pop es
        int 0x21
        rec M_CF
        call walk
        mov ah, 0x48
        mov bx, 0x100
        int 0x21
        mov [block], ax
        relative ax
        rec M_AX | M_CF
        call walk
        mov ah, 0x48            ; none
        xor bx, bx
        int 0x21
        mov [empty], ax
        relative ax
        rec M_AX | M_CF
        mov ah, 0x49
        mov es, [empty]
        int 0x21
        rec M_CF
        call walk
        mov ah, 0x48            ; too much: the largest block comes back
        mov bx, 0xFFFF
        int 0x21
        rec
        mov es, [block]         ; grow in place, then too far
        mov ah, 0x4A
        mov bx, 0x200
        int 0x21
        relative ax
        rec M_AX | M_CF
        mov ah, 0x4A
        mov bx, 0xFFFF
        int 0x21
        rec
        call walk
        mov ah, 0x49
        int 0x21
        rec
        call walk
        mov ah, 0x49            ; not a block's header
        mov bx, cs
        add bx, 0x80
        mov es, bx
        int 0x21
        rec
        mov ah, 0x4A
        mov bx, 0x10
        int 0x21
        rec
        mov ah, 0x48            ; the freed room is found again
        mov bx, 0x80
        int 0x21
        relative ax
        rec M_AX | M_CF
        call walk
        mov ax, 0x5800          ; allocation strategy
        int 0x21
        rec
        mov ax, 0x4C00
        int 0x21

; The chain from the program's block to the last: each header's type,
; whose it is (1 the program, 0 free, 2 another) and its size when ours
; or free but not the last; recorded as one block of memory.
walk:   pusha
        push es
        mov ax, cs
        dec ax
        mov di, chain
        mov cx, 16
.next:  mov es, ax
        mov bl, [es:0]
        mov [di], bl
        mov dx, [es:1]
        mov byte [di + 1], 0
        test dx, dx
        jz .sized
        mov byte [di + 1], 1
        cmp dx, [cs:own_psp]
        je .sized
        mov byte [di + 1], 2
        mov word [di + 2], 0
        jmp .step
.sized: mov dx, [es:3]
        cmp bl, 'Z'
        jne .keep
        xor dx, dx              ; the last block's size is the machine's
.keep:  mov [di + 2], dx
.step:  add di, 4
        cmp bl, 'Z'
        jne .more
        mov cx, 1
.more:  add ax, [es:3]
        inc ax
        loop .next
        pop es
        recmem cs, chain, 32
        mov di, chain
        mov cx, 16
        push cs
        pop es
        xor ax, ax
        rep stosw
        popa
        ret

own_psp: dw 0
block:  dw 0
empty:  dw 0
chain:  times 32 db 0
