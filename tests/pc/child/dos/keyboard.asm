; The keyboard interrupt taken over and chained: the handler sees the scan
; codes at port 60h, and the key still reaches the BIOS buffer behind it.
%include "check.inc"
        mov ax, 0x3509
        int 0x21
        mov [old], bx
        mov [old + 2], es
        mov ax, 0x2509
        mov dx, key
        int 0x21
        xor ah, ah              ; waits for the script's k
        int 0x16
        cmp al, 'k'
        check e, 1
        cmp byte [last], 0x25   ; its make code came through port 60h
        check e, 2
.wait:  cmp byte [seen], 2      ; make and break
        jb .wait
        push ds
        lds dx, [old]
        mov ax, 0x2509
        int 0x21
        pop ds
        pass
key:    push ax
        in al, 0x60
        test al, 0x80
        jnz .skip
        mov [cs:last], al
.skip:  inc byte [cs:seen]
        pop ax
        jmp far [cs:old]
old:    dd 0
last:   db 0
seen:   db 0
