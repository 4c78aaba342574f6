; Files: create, write, seek, read back, size, close, delete, open a missing file.
%include "check.inc"
        mov ah, 0x3C
        xor cx, cx
        mov dx, name
        int 0x21
        check nc, 1
        mov bx, ax
        mov ah, 0x40
        mov cx, 10
        mov dx, data
        int 0x21
        check nc, 2
        cmp ax, 10
        check e, 3
        mov ax, 0x4200          ; back to the start
        xor cx, cx
        xor dx, dx
        int 0x21
        mov ah, 0x3F
        mov cx, 20
        mov dx, buffer
        int 0x21
        cmp ax, 10
        check e, 4
        mov si, data
        mov di, buffer
        mov cx, 10
        repe cmpsb
        check e, 5
        mov ax, 0x4202          ; the size
        xor cx, cx
        xor dx, dx
        int 0x21
        cmp ax, 10
        check e, 6
        mov ah, 0x3E
        int 0x21
        check nc, 7
        mov ah, 0x41
        mov dx, name
        int 0x21
        check nc, 8
        mov ax, 0x3D00          ; gone
        mov dx, name
        int 0x21
        check c, 9
        cmp ax, 2
        check e, 10
        mov ah, 0x40            ; standard output is the screen
        mov bx, 1
        mov cx, 3
        mov dx, data
        int 0x21
        cmp ax, 3
        check e, 11
        pass
name:   db 'T.DAT', 0
data:   db '0123456789'
buffer: times 20 db 0
