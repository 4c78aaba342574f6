; Console: string and character output, key status, unechoed and buffered input.
%include "check.inc"
        mov ah, 0x09
        mov dx, hello
        int 0x21
        mov ah, 0x02
        mov dl, '!'
        int 0x21
        mov ah, 0x03            ; the cursor followed the text
        xor bh, bh
        int 0x10
        cmp dl, 6
        check e, 1
        mov ah, 0x06            ; no key yet
        mov dl, 0xFF
        int 0x21
        check z, 2
.wait:  mov ah, 0x0B            ; until the script's first key
        int 0x21
        cmp al, 0xFF
        jne .wait
        mov ah, 0x08
        int 0x21
        cmp al, 'q'
        check e, 3
        mov ah, 0x0A            ; then a line: "hi" and Enter
        mov dx, line
        int 0x21
        cmp byte [line + 1], 2
        check e, 4
        cmp word [line + 2], 'hi'
        check e, 5
        pass
hello:  db 'Hello$'
line:   db 10, 0
        times 10 db 0
