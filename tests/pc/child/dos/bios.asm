; Video BIOS: mode, cursor, teletype, mode 13h memory; keyboard and mouse.
; Ends in mode 13h with a pixel of colour 5 in the top left corner.
%include "check.inc"
        mov ah, 0x0F
        int 0x10
        cmp al, 3
        check e, 1
        mov ah, 0x02            ; cursor to row 5, column 10
        xor bh, bh
        mov dx, 0x050A
        int 0x10
        mov ax, 0x0E5A          ; 'Z' there
        int 0x10
        mov ax, 0xB800
        mov es, ax
        cmp byte [es:(5 * 80 + 10) * 2], 'Z'
        check e, 2
        mov ah, 0x03
        int 0x10
        cmp dx, 0x050B
        check e, 3
        mov ah, 0x01            ; no key
        int 0x16
        check z, 4
        xor ax, ax              ; the mouse driver
        int 0x33
        cmp ax, 0xFFFF
        check e, 5
        mov ax, 0x0013
        int 0x10
        mov ah, 0x0F
        int 0x10
        cmp al, 0x13
        check e, 6
        mov ax, 0xA000
        mov es, ax
        mov byte [es:0], 5      ; a pixel the adapter shows
        pass
