; The keyboard: keys stuffed into the BIOS buffer (int 16h 05h), then read
; through int 16h and DOS's console input.
        org 0x100
%include "record.inc"
%macro stuff 1
        mov ah, 0x05
        mov cx, %1
        int 0x16
%endmacro
main:   recopen
        mov ah, 0x01            ; nothing yet
        int 0x16
        rec M_ZF
        stuff 0x1E61
        rec M_AL
        mov ah, 0x01
        int 0x16
        rec M_AX | M_ZF
        mov ah, 0x00
        int 0x16
        rec M_AX
        mov ah, 0x01
        int 0x16
        rec M_ZF
        mov ah, 0x02
        int 0x16
        rec M_AL
        mov ah, 0x0B
        int 0x21
        rec M_AL
        stuff 0x3062
        mov ah, 0x0B
        int 0x21
        rec M_AL
        mov ah, 0x08
        int 0x21
        rec M_AL
        stuff 0x2E63
        mov ah, 0x07
        int 0x21
        rec M_AL
        mov ah, 0x03
        xor bh, bh
        int 0x10
        mov [column], dl
        stuff 0x2064
        mov ah, 0x01            ; with echo
        int 0x21
        rec M_AL
        mov ah, 0x03
        xor bh, bh
        int 0x10
        mov ax, dx
        sub al, [column]        ; one column on
        rec M_AL
        mov ah, 0x06
        mov dl, 0xFF
        int 0x21
        rec M_AL | M_ZF
        stuff 0x1265
        mov ah, 0x06
        mov dl, 0xFF
        int 0x21
        rec M_AL | M_ZF
        stuff 0x3B00            ; F1: a zero, then its scan code
        mov ah, 0x07
        int 0x21
        rec M_AL
        mov ah, 0x07
        int 0x21
        rec M_AL
        mov cx, 16              ; fifteen keys fit
        mov si, 0
.fill:  push cx
        stuff 0x1E61
        pop cx
        add si, ax
        and si, 0xFF
        loop .fill
        mov ax, si
        rec M_AL
        mov ax, 0x0C00          ; flushed
        int 0x21
        mov cx, 0x1E61          ; a line typed: "ab", a backspace, "c", Enter
        call stuff_key
        mov cx, 0x3062
        call stuff_key
        mov cx, 0x0E08
        call stuff_key
        mov cx, 0x2E63
        call stuff_key
        mov cx, 0x1C0D
        call stuff_key
        mov ah, 0x0A
        mov dx, line
        int 0x21
        recmem cs, line, 6
        stuff 0x1E61
        mov ax, 0x0C00          ; flushed after a key
        int 0x21
        mov ah, 0x01
        int 0x16
        rec M_ZF
        mov ax, 0x4C02
        int 0x21

stuff_key:
        mov ah, 0x05
        int 0x16
        ret

column: db 0
line:   db 4, 0, 0, 0, 0, 0
