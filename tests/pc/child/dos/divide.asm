; Divisions that fault on a CPU, chosen by the command tail: each ends the
; program through int 00h, as DOS's handler does; none returns here.
        bits 16
        cpu 386
        org 0x100
        mov al, [0x81]
        cmp al, '1'
        je .word
        cmp al, '2'
        je .dword
        cmp al, '3'
        je .adjust
        xor bx, bx              ; by zero
        div bx
        jmp .back
.word:  mov dx, 0x8000          ; -2^31 / -1
        xor ax, ax
        mov bx, -1
        idiv bx
        jmp .back
.dword: mov edx, 0x80000000     ; -2^63 / -1
        xor eax, eax
        mov ebx, -1
        idiv ebx
        jmp .back
.adjust:
        aam 0
.back:  mov ax, 0x4C00
        int 0x21
