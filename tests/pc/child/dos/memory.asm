; Memory: shrink the program's block, allocate, fail, free, free what is no
; block; a spoilt arena header makes every allocation fail with 7.
%include "check.inc"
        mov ah, 0x4A            ; keep 64 KB
        mov bx, 0x1000
        int 0x21
        check nc, 1
        mov ah, 0x48
        mov bx, 0x100
        int 0x21
        check nc, 2
        mov [block], ax
        mov es, ax              ; the block is ours to write
        mov word [es:0], 0x1234
        mov ah, 0x48            ; too much: the largest block comes back
        mov bx, 0xFFFF
        int 0x21
        check c, 3
        cmp ax, 8
        check e, 4
        cmp bx, 0x1000
        check a, 5
        mov ah, 0x49
        mov es, [block]
        int 0x21
        check nc, 6
        mov ah, 0x49            ; not a block's header
        mov bx, es
        add bx, 0x10
        mov es, bx
        int 0x21
        check c, 7
        cmp ax, 9
        check e, 8
        mov ax, cs              ; the header after the program's block spoilt
        add ax, 0x1000
        mov es, ax
        mov byte [es:0], 0
        mov ah, 0x48
        mov bx, 1
        int 0x21
        check c, 9
        cmp ax, 7
        check e, 10
        pass
block:  dw 0
