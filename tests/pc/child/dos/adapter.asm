; The DAC read back through its ports, and the teletype in mode 13h.
%include "check.inc"
        mov dx, 0x3C8           ; entry 5: 1, 2, 3
        mov al, 5
        out dx, al
        inc dx
        mov al, 1
        out dx, al
        inc al
        out dx, al
        inc al
        out dx, al
        mov dx, 0x3C7
        mov al, 5
        out dx, al
        mov dx, 0x3C9
        in al, dx
        cmp al, 1
        check e, 1
        in al, dx
        cmp al, 2
        check e, 2
        in al, dx
        cmp al, 3
        check e, 3
        in al, dx               ; on to entry 6: the EGA brown's red
        cmp al, 42
        check e, 4
        mov ax, 0x0013
        int 0x10
        mov ax, 0x0E41          ; 'A' in colour 4 at the top left
        mov bl, 4
        int 0x10
        mov ax, 0xA000
        mov es, ax
        xor di, di              ; its 8x8 cell holds colour 4, and nothing past it
        xor bx, bx
.row:   mov cx, 8
.col:   cmp byte [es:di], 4
        jne .next
        inc bx
.next:  inc di
        loop .col
        add di, 320 - 8
        cmp di, 320 * 8
        jb .row
        cmp bx, 10
        check a, 5
        cmp byte [es:8], 0
        check e, 6
        mov ah, 0x03
        xor bh, bh
        int 0x10
        cmp dx, 0x0001
        check e, 7
        mov ax, 0x0003
        int 0x10
        pass
