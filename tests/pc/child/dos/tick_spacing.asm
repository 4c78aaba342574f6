; Counts loop turns between timer interrupts: delivered at their own
; instruction, every count is the same within a turn or two. Ends with the
; spread between the largest and smallest of eight counts (at most 255).
%include "check.inc"
        mov ax, 0x3508
        int 0x21
        mov [old], bx
        mov [old + 2], es
        mov ax, 0x2508
        mov dx, tick
        int 0x21
        xor ecx, ecx
        sti
turn:   inc ecx
        cmp byte [ticks], 10
        jb turn
        cli
        push ds
        lds dx, [old]
        mov ax, 0x2508
        int 0x21
        pop ds
        mov eax, [counts + 8]   ; the first two are a partial and a warm-up
        mov ebx, eax
        mov si, 12
spread: mov edx, [counts + si]
        cmp edx, eax
        jae .low
        mov eax, edx
.low:   cmp edx, ebx
        jbe .high
        mov ebx, edx
.high:  add si, 4
        cmp si, 40
        jb spread
        sub ebx, eax
        cmp ebx, 255
        jbe .fits
        mov ebx, 255
.fits:  mov al, bl
        mov ah, 0x4C
        int 0x21

tick:   push si
        movzx si, byte [cs:ticks]
        shl si, 2
        mov [cs:counts + si], ecx
        xor ecx, ecx
        inc byte [cs:ticks]
        pop si
        jmp far [cs:old]

old:    dd 0
ticks:  db 0
counts: times 10 dd 0
