; Never ends, with interrupts off.
        org 0x100
        cli
        jmp $
