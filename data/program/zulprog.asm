; ATTRIB.EXE - the attribute lab that comes with the magazine.
; Shows all 256 text attributes as a chart, runs a rainbow band across the
; bottom of the screen until a key is pressed, then returns to DOS.
; A small MZ executable: nasm -f bin zulprog.asm -o zulprog.exe

        bits 16
        cpu 8086

CODE_BYTES      equ code_end - start
CODE_PARAS      equ (CODE_BYTES + 15) / 16
STACK_BYTES     equ 512

        section header start=0
        db 'MZ'
        dw (32 + CODE_BYTES) % 512             ; bytes in the last page
        dw (32 + CODE_BYTES + 511) / 512       ; pages in the file
        dw 0                                 ; relocations
        dw 2                                 ; header paragraphs
        dw STACK_BYTES / 16                  ; minimum extra paragraphs
        dw STACK_BYTES / 16                  ; maximum extra paragraphs
        dw CODE_PARAS                        ; SS, relative to the load segment
        dw STACK_BYTES                       ; SP
        dw 0                                 ; checksum
        dw start                             ; IP
        dw 0                                 ; CS, relative
        dw 28                                ; relocation table offset
        dw 0                                 ; overlay
        dw 0, 0

        section code follows=header vstart=0

start:
        mov ax, cs
        mov ds, ax
        mov ax, 0xB800
        mov es, ax
        cld

        mov ax, 0x0003                  ; 80x25 colour text, clears the screen
        int 0x10
        mov ax, 0x1003                  ; bit 7 means bright background, not blink
        xor bx, bx
        int 0x10
        mov ah, 0x01                    ; hide the cursor
        mov cx, 0x2000
        int 0x10

        ; frame: blue screen with a title bar
        xor di, di
        mov ax, 0x1F20
        mov cx, 80 * 25
        rep stosw
        mov di, 0
        mov ax, 0x3F20
        mov cx, 80
        rep stosw
        mov si, title
        mov di, (0 * 80 + 2) * 2
        mov ah, 0x3F
        call puts
        mov si, hint
        mov di, (24 * 80 + 2) * 2
        mov ah, 0x1E
        call puts

        ; the chart: row = background 0..15, column = foreground 0..15
        xor bx, bx                      ; bl = attribute
        mov di, (3 * 80 + 8) * 2
chart_row:
        push di
        mov cx, 16
chart_cell:
        mov ah, bl
        mov al, bl
        shr al, 1
        shr al, 1
        shr al, 1
        shr al, 1
        call hexdigit
        stosw
        mov al, bl
        and al, 0x0F
        call hexdigit
        stosw
        mov al, 0xFE                    ; a small square in the same colours
        stosw
        mov al, ' '
        stosw
        inc bl
        loop chart_cell
        pop di
        add di, 160
        cmp bl, 0
        jne chart_row

        ; the rainbow band on rows 20 and 21
        xor bp, bp                      ; phase
animate:
        mov dx, 0x3DA                   ; one step per frame
.wait_end:
        in al, dx
        test al, 8
        jnz .wait_end
.wait_start:
        in al, dx
        test al, 8
        jz .wait_start

        mov di, (20 * 80) * 2
        mov cx, 80
        mov bx, bp
.band:
        mov al, bl
        shr al, 1
        shr al, 1
        and al, 7
        mov si, ax
        and si, 7
        mov ah, [rainbow + si]
        mov al, 0xDB
        mov [es:di], ax
        mov [es:di + 160], ax
        add di, 2
        inc bx
        loop .band
        inc bp

        mov ah, 0x01                    ; key waiting?
        int 0x16
        jz animate
        xor ah, ah
        int 0x16

        mov ax, 0x1003                  ; blink back on
        mov bx, 1
        int 0x10
        mov ax, 0x4C00
        int 0x21

; writes the zero-ended string at si to es:di in attribute ah
puts:
        lodsb
        or al, al
        jz .done
        stosw
        jmp puts
.done:
        ret

; al = 0..15 -> ascii hex digit
hexdigit:
        add al, '0'
        cmp al, '9'
        jbe .ok
        add al, 'A' - '9' - 1
.ok:
        ret

title:   db 'ZULANDER ATTRIBUTE LAB  -  background down, foreground across', 0
hint:    db 'Attribute = background * 16 + foreground.   Press any key to return.', 0
rainbow: db 0x04, 0x0C, 0x06, 0x0E, 0x0A, 0x0B, 0x09, 0x0D

code_end:
