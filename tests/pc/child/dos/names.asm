; Names as DOS sees them on drive C:: upper-case 8.3, matched to the host's
; files in any case; a subdirectory, find-first and rename.
%include "check.inc"

%macro opens 3          ; AX, name, failure number: opened and closed again
        mov ax, %1
        mov dx, %2
        xor cx, cx
        int 0x21
        check nc, %3
        mov bx, ax
        mov ah, 0x3E
        int 0x21
        check nc, %3
%endmacro

        mov ah, 0x3C            ; a mixed-case name, written
        mov dx, mixed
        xor cx, cx
        int 0x21
        check nc, 1
        mov bx, ax
        mov ah, 0x40
        mov cx, 3
        mov dx, abc
        int 0x21
        check nc, 2
        mov ah, 0x3E
        int 0x21
        mov ax, 0x3D00          ; read back under another case
        mov dx, mixed_lower
        int 0x21
        check nc, 3
        mov bx, ax
        mov ah, 0x3F
        mov cx, 10
        mov dx, buffer
        int 0x21
        cmp ax, 3
        check e, 4
        mov si, abc
        mov di, buffer
        mov cx, 3
        repe cmpsb
        check e, 5
        mov ah, 0x3E
        int 0x21

        opens 0x3C00, long_name, 6      ; cut to LONGFILE.TEX
        opens 0x3D00, long_cut, 7
        opens 0x3D00, lower_upper, 8    ; the host's lower.txt

        mov ah, 0x3B            ; into SUB, named in lower case
        mov dx, sub_lower
        int 0x21
        check nc, 9
        mov ah, 0x47
        xor dl, dl
        mov si, buffer
        int 0x21
        check nc, 10
        mov si, buffer
        mov di, sub_upper
        mov cx, 4
        repe cmpsb
        check e, 11
        opens 0x3C00, x_dat, 12
        opens 0x3D00, up_mixed, 13
        mov ah, 0x3B
        mov dx, root
        int 0x21
        check nc, 14
        mov ah, 0x47
        xor dl, dl
        mov si, buffer
        int 0x21
        cmp byte [buffer], 0
        check e, 15

        mov ax, 0x4300          ; a directory's attribute
        mov dx, sub_upper
        int 0x21
        check nc, 16
        cmp cx, 0x10
        check e, 17

        mov ah, 0x1A            ; find-first: LOWER.TXT and MIXED.TXT
        mov dx, dta
        int 0x21
        mov ah, 0x4E
        xor cx, cx
        mov dx, all_txt
        int 0x21
        check nc, 18
        xor bp, bp
next_found:
        inc bp
        cmp word [dta + 0x1A], 3        ; both are 3 bytes long
        check e, 19
        mov ah, 0x4F
        int 0x21
        jnc next_found
        cmp ax, 18
        check e, 20
        cmp bp, 2
        check e, 21

        mov ah, 0x56            ; rename, then not onto a name taken
        mov dx, mixed
        mov di, renamed
        int 0x21
        check nc, 22
        mov ah, 0x56
        mov dx, renamed
        mov di, lower_upper
        int 0x21
        check c, 23
        cmp ax, 5
        check e, 24
        mov ah, 0x41
        mov dx, renamed
        int 0x21
        check nc, 25
        mov ax, 0x3D00
        mov dx, renamed
        int 0x21
        check c, 26
        cmp ax, 2
        check e, 27
        pass

mixed:          db 'MiXed.TxT', 0
mixed_lower:    db 'mixed.txt', 0
up_mixed:       db '..\MIXED.TXT', 0
long_name:      db 'LongFileName.Text', 0
long_cut:       db 'LONGFILE.TEX', 0
lower_upper:    db 'LOWER.TXT', 0
sub_lower:      db 'sub', 0
sub_upper:      db 'SUB', 0
x_dat:          db 'x.dat', 0
root:           db '\', 0
all_txt:        db '*.TXT', 0
renamed:        db 'RENAMED.TXT', 0
abc:            db 'abc'
buffer:         times 16 db 0
dta:            times 43 db 0
