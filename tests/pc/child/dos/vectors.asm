; Vectors: the timer interrupt taken over and chained to the handler before.
%include "check.inc"
        mov ax, 0x3508
        int 0x21
        mov [old], bx
        mov [old + 2], es
        mov ax, 0x2508
        mov dx, tick
        int 0x21
        mov ax, 0x3508          ; reads back as set
        int 0x21
        cmp bx, tick
        check e, 1
        xor ah, ah
        int 0x1A
        mov [bios], dx
        sti
.wait:  hlt
        cmp word [count], 20
        jb .wait
        xor ah, ah              ; the chain went on: the BIOS still counted
        int 0x1A
        sub dx, [bios]
        cmp dx, 2
        check ae, 2
        push ds
        lds dx, [old]
        mov ax, 0x2508
        int 0x21
        pop ds
        pass
tick:   inc word [cs:count]
        jmp far [cs:old]
old:    dd 0
count:  dw 0
bios:   dw 0
