; Services called with pointers and counts at their limits; each must stay
; within the address space and its own buffers, and the program go on.
%include "check.inc"
        mov ax, 0xFFFF
        mov es, ax
        mov bp, 0xFFF0
        mov ax, 0x1100          ; 256 glyphs of 255 bytes
        mov bx, 0xFF00
        mov cx, 256
        xor dx, dx
        int 0x10
        mov ax, 0x1110          ; glyphs past the last
        mov cx, 0xFFFF
        mov dx, 0x00FF
        int 0x10
        mov ax, 0x1110
        mov dx, 0xFFFF
        int 0x10
        mov ax, 0x1012          ; DAC entries past the last, both ways
        mov bx, 0x00FF
        mov dx, 0xFFFF
        int 0x10
        mov ax, 0x1017
        int 0x10
        mov ah, 0x02            ; the cursor off the screen, then written at
        xor bh, bh
        mov dx, 0xFFFF
        int 0x10
        mov ax, 0x09FF
        mov bl, 0x1F
        mov cx, 0xFFFF
        int 0x10
        mov ax, 0x0E41
        int 0x10
        mov ah, 0x08
        int 0x10
        mov ax, 0x06FF          ; a window past the screen
        mov cx, 0xFFFF
        mov dx, 0xFFFF
        int 0x10
        mov ax, 0x07FF
        int 0x10
        mov ax, 0x0005          ; the mouse: a button past the two
        mov bx, 0xFFFF
        int 0x33
        mov ax, 0x0004
        mov cx, 0xFFFF
        mov dx, 0xFFFF
        int 0x33
        mov ax, 0xFFFF          ; a string across the end of its segment
        mov ds, ax
        mov byte [0xFFFF], 'x'
        mov byte [0x0000], '$'
        mov dx, 0xFFFF
        mov ah, 0x09
        int 0x21
        cmp al, '$'
        check e, 1
        mov si, 0xFFFF
        mov ah, 0x47            ; the current directory at the end of memory
        int 0x21
        mov ax, cs
        mov ds, ax
        mov ah, 0x02            ; a tab: to column 8
        xor bh, bh
        xor dx, dx
        int 0x10
        mov dl, 'x'
        mov ah, 0x02
        int 0x21
        mov dl, 9
        int 0x21
        mov ah, 0x03
        xor bh, bh
        int 0x10
        cmp dx, 0x0008
        check e, 2
        pass
