; Never ends by itself.
        org 0x100
        jmp $
