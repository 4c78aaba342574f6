; An MZ program: its relocations applied, its stack, DS and ES the PSP,
; memory between its minimum and maximum.
        bits 16
        section header start=0
        db 'MZ'
        dw (48 + code_bytes) % 512, (48 + code_bytes + 511) / 512
        dw 2, 3, 0x40, 0x80     ; two relocations, three header paragraphs
        dw stack_seg, 0x200     ; SS:SP
        dw 0, start, 0, 28, 0
        dw fixup + 1, 0         ; the relocations
        dw fixup2 + 1, 0
        times 48 - ($ - $$) db 0
        section code follows=header vstart=0
image:
%include "record.inc"
main:
start:  mov [cs:psp], ds
        recopen
fixup:  mov ax, 0               ; becomes the load segment
        mov bx, cs
        sub ax, bx
        rec M_AX
fixup2: mov ax, stack_seg
        mov bx, ss
        sub ax, bx
        mov cx, sp
        rec M_AX | M_CX
        mov ax, cs
        sub ax, [cs:psp]        ; the image follows the PSP
        mov bx, es
        sub bx, [cs:psp]
        rec M_AX | M_BX
        mov es, [cs:psp]        ; the block: at most the image and its maximum
        mov ax, [es:2]
        sub ax, [cs:psp]
        rec M_AX
        recmem es, 0x80, 4
        mov ax, 0x4C07
        int 0x21
psp:    dw 0
code_end:
code_bytes equ code_end - image
stack_seg equ (code_bytes + 15) / 16
