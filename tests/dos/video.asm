; The video BIOS: modes 03h and 13h, the cursor, scrolling, character and
; attribute writes, teletype, pixels and the DAC through int 10h and ports.
        org 0x100
%include "record.inc"
main:   recopen
        mov ax, 0x0003
        int 0x10
        mov ah, 0x0F
        int 0x10
        rec M_AX | M_BH
        mov ah, 0x03            ; the cursor after a mode set
        xor bh, bh
        int 0x10
        rec M_CX | M_DX
        mov ah, 0x01
        mov cx, 0x0007
        int 0x10
        mov ah, 0x02
        xor bh, bh
        mov dx, 0x0510
        int 0x10
        mov ah, 0x03
        int 0x10
        rec M_CX | M_DX
        mov ax, 0x0958          ; 'X' three times in yellow on blue
        mov bx, 0x001E
        mov cx, 3
        int 0x10
        mov ax, 0x0A59          ; 'Y' twice, the attribute kept
        mov cx, 2
        int 0x10
        mov ah, 0x08
        int 0x10
        rec M_AX
        mov ah, 0x03            ; neither moves the cursor
        int 0x10
        rec M_DX
        recmem 0xB800, 5 * 160 + 32, 8
        push ds                 ; rows 1-4 numbered, then scrolled
        push word 0xB800
        pop es
        mov di, 160
        mov ax, 0x0731
        mov cx, 4
.row:   push cx
        mov cx, 10
        rep stosw
        add di, 140
        inc al
        pop cx
        loop .row
        pop ds
        mov ax, 0x0601          ; rows 1-3, columns 2-5 up by one
        mov bh, 0x4F
        mov cx, 0x0102
        mov dx, 0x0305
        int 0x10
        recmem 0xB800, 160, 20
        recmem 0xB800, 320, 20
        recmem 0xB800, 480, 20
        recmem 0xB800, 640, 20
        mov ax, 0x0702          ; rows 2-4, columns 0-3 down by two
        mov bh, 0x17
        mov cx, 0x0200
        mov dx, 0x0403
        int 0x10
        recmem 0xB800, 320, 20
        recmem 0xB800, 480, 20
        recmem 0xB800, 640, 20
        mov ah, 0x02            ; teletype at the last column wraps
        xor bh, bh
        mov dx, 0x0A4F
        int 0x10
        mov ax, 0x0E41
        int 0x10
        mov ah, 0x03
        int 0x10
        rec M_DX
        recmem 0xB800, 10 * 160 + 158, 2
        mov ax, 0x1010          ; one DAC entry set and read back
        mov bx, 5
        mov dh, 1
        mov cx, 0x0203
        int 0x10
        mov ax, 0x1015
        mov bx, 5
        xor cx, cx
        xor dx, dx
        int 0x10
        rec M_CX | M_DH
        mov ax, 0x1015          ; entry 1 as the mode set left it
        mov bx, 1
        int 0x10
        rec M_CX | M_DH
        mov dx, 0x3C7           ; through the ports
        mov al, 5
        out dx, al
        mov dx, 0x3C9
        in al, dx
        mov ah, al
        in al, dx
        mov bl, al
        in al, dx
        mov bh, al
        rec M_AX | M_BX
        mov dx, 0x3C8           ; written through the ports
        mov al, 6
        out dx, al
        inc dx
        mov al, 0x3F
        out dx, al
        out dx, al
        mov al, 0x10
        out dx, al
        push cs
        pop es
        mov ax, 0x1017          ; a block read back
        mov bx, 5
        mov cx, 2
        mov dx, dac
        int 0x10
        recmem cs, dac, 6
        mov ax, 0x0013          ; mode 13h
        int 0x10
        mov ah, 0x0F
        int 0x10
        rec M_AX | M_BH
        mov ax, 0x0C07          ; a pixel written and read
        xor bh, bh
        mov cx, 100
        mov dx, 50
        int 0x10
        mov ax, 0x0D00
        int 0x10
        rec M_AL
        recmem 0xA000, 50 * 320 + 98, 4
        mov ah, 0x02            ; teletype draws its glyph
        xor bh, bh
        mov dx, 0x0101
        int 0x10
        mov ax, 0x0E48
        mov bl, 0x0F
        int 0x10
        mov ah, 0x03
        int 0x10
        rec M_DX
        recmem 0xA000, 8 * 320 + 8, 8
        recmem 0xA000, 12 * 320 + 8, 8
        mov ax, 0x0003
        int 0x10
        mov ax, 0x4C00
        int 0x21
dac:    times 6 db 0
