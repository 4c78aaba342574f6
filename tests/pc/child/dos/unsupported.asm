; Calls a DOS function we do not provide (5Fh, network redirection).
%include "check.inc"
        mov ax, 0x5F02
        int 0x21
        mov al, 99
        jmp fail
        pass
