; The commonest key wait, entered five times, each at another instruction
; count from the last: one of them starts where a batch ends inside the BIOS.
%include "check.inc"
        mov cx, 5
.again: mov ah, 0x01
        int 0x16
        jz .again
        xor ah, ah
        int 0x16
        nop
        nop
        loop .again
        pass
