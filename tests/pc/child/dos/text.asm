; Stays in mode 3, leaving an 'M' in the top left cell.
        org 0x100
        mov ax, 0xB800
        mov es, ax
        mov word [es:0], 0x1F4D
        mov ax, 0x4C00
        int 0x21
