; Never ends; its own keyboard handler takes every key and never chains.
        org 0x100
        mov ax, 0x2509
        mov dx, key
        int 0x21
        sti
        jmp $
key:    push ax
        in al, 0x60
        mov al, 0x20
        out 0x20, al
        pop ax
        iret
