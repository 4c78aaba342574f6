; Version, date and time of day, the BIOS tick count.
%include "check.inc"
        mov ah, 0x30
        int 0x21
        cmp al, 5
        check e, 1
        mov ah, 0x2A
        int 0x21
        cmp cx, 1980
        check ae, 2
        cmp dh, 12
        check be, 3
        mov ah, 0x2C
        int 0x21
        mov [time], dx
        xor ah, ah
        int 0x1A
        mov [ticks], dx
.wait:  xor ah, ah              ; a second of ticks
        int 0x1A
        sub dx, [ticks]
        cmp dx, 18
        jb .wait
        mov ah, 0x2C            ; the time moved on
        int 0x21
        cmp dx, [time]
        check ne, 4
        pass
time:   dw 0
ticks:  dw 0
