; Leaves the adapter in mode 13h.
        org 0x100
        mov ax, 0x0013
        int 0x10
        mov ax, 0x4C00
        int 0x21
