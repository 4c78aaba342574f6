; Buffered input (AH=0Ah) with more keys typed than the buffer holds: the
; keys beyond its room are refused, and the byte after it stays as it was.
%include "check.inc"
        mov ah, 0x0A            ; room for 3 and the CR: "abcdef", Backspace, "z"
        mov dx, four
        int 0x21
        cmp byte [four + 1], 3
        check e, 1
        cmp word [four + 2], 'ab'
        check e, 2
        cmp word [four + 4], `z\r`
        check e, 3
        cmp byte [four + 6], 0xA5
        check e, 4
        mov ah, 0x0A            ; room for the CR alone: "xy"
        mov dx, one
        int 0x21
        cmp byte [one + 1], 0
        check e, 5
        cmp word [one + 2], 0xA50D
        check e, 6
        pass
four:   db 4, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5
one:    db 1, 0xA5, 0xA5, 0xA5
