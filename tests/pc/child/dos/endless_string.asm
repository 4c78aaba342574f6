; Writes a string with no '$' in all of its segment: it never ends.
        org 0x100
        mov ax, 0x9000
        mov ds, ax
        xor dx, dx
        mov ah, 0x09
        int 0x21
        mov ax, 0x4C00
        int 0x21
