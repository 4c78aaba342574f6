; Never ends: its timer handler never returns.
        org 0x100
        mov ax, 0x2508
        mov dx, tick
        int 0x21
        sti
        jmp $
tick:   jmp $
