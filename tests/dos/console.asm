; Console output through DOS and the BIOS, version, drive and vectors.
        org 0x100
%include "record.inc"
main:   recopen
        mov ax, 0x0003          ; a clean screen
        int 0x10
        mov ah, 0x02
        mov dl, 'A'
        int 0x21
        rec M_AL
        mov dl, 9               ; a tab: to column 8
        int 0x21
        mov ah, 0x03
        xor bh, bh
        int 0x10
        rec M_DX
        mov ah, 0x09
        mov dx, hello
        int 0x21
        rec M_AL
        mov ah, 0x06
        mov dl, 'x'
        int 0x21
        rec M_AL
        mov ah, 0x40
        mov bx, 1
        mov cx, 5
        mov dx, line
        int 0x21
        rec
        mov ah, 0x40
        mov bx, 2
        mov cx, 3
        mov dx, line
        int 0x21
        rec
        mov ah, 0x02            ; backspace and bell move as the BIOS does
        mov dl, 'Z'
        int 0x21
        mov dl, 8
        int 0x21
        mov dl, 7
        int 0x21
        mov ah, 0x03
        xor bh, bh
        int 0x10
        rec M_DX
        recmem 0xB800, 0, 480   ; three rows
        mov ah, 0x30
        int 0x21
        rec M_AX
        mov ah, 0x19
        int 0x21
        rec M_AL
        mov ax, 0x3300
        int 0x21
        rec M_DX | M_AL
        mov ax, 0x2560          ; a vector of our own, read back
        mov dx, handler
        int 0x21
        mov ax, 0x3560
        int 0x21
        mov ax, es
        mov cx, cs
        sub ax, cx
        rec M_AX | M_BX
        int 0x60
        rec M_AX
        mov ax, 0x4C03
        int 0x21
handler:
        mov ax, 0x1234
        iret
hello:  db 'Hello', 13, 10, '$'
line:   db 'abc', 13, 10
