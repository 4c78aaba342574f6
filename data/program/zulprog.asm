; ZULWORM.EXE - the game that comes with the magazine.
; Steer a worm round the screen with the arrow keys, eat the diamonds, and
; keep clear of the walls and your own tail; every diamond makes the worm
; longer and a little faster. Esc leaves the game.
; Uses the BIOS keyboard (int 16h), the BIOS tick count (int 1Ah), the
; video BIOS for the mode and the cursor, and writes the screen straight
; into text memory at B800h. A small MZ executable:
;     nasm -f bin zulprog.asm -o zulprog.exe

        bits 16
        cpu 8086

CODE_BYTES      equ code_end - start
CODE_PARAS      equ (CODE_BYTES + 15) / 16
DATA_BYTES      equ 4096 + 512         ; the worm's ring of cells, then the stack
STACK_TOP       equ DATA_BYTES

ROW             equ 160                ; bytes per screen row
WALL            equ 0xB1               ; medium shade
HEAD            equ 0x02               ; smiling face
BODY            equ 0xFE               ; small square
FOOD            equ 0x04               ; diamond
RING_CELLS      equ 2048               ; a power of two above the 80x23 cells

        section header start=0
        db 'MZ'
        dw (32 + CODE_BYTES) % 512             ; bytes in the last page
        dw (32 + CODE_BYTES + 511) / 512       ; pages in the file
        dw 0                                 ; relocations
        dw 2                                 ; header paragraphs
        dw DATA_BYTES / 16                   ; minimum extra paragraphs
        dw DATA_BYTES / 16                   ; maximum extra paragraphs
        dw CODE_PARAS                        ; SS, relative to the load segment
        dw STACK_TOP                         ; SP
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
        mov ah, 0x01                    ; no cursor
        mov cx, 0x2000
        int 0x10
        xor ah, ah                      ; the tick count seeds the diamonds
        int 0x1A
        mov [seed], dx

new_game:
        call draw_board
        mov word [score], 0
        mov word [delay], 3
        mov word [direction], 2
        ; a worm of five cells in row 12, heading right
        mov word [tail], 0
        mov word [head], 4
        mov di, 12 * ROW + 30 * 2
        xor bx, bx
.body:
        mov [ss:bx], di
        mov word [es:di], 0x0A00 + BODY
        add di, 2
        add bx, 2
        cmp bx, 10
        jne .body
        mov word [es:di - 2], 0x0E00 + HEAD
        call place_food
        call show_score
        xor ah, ah
        int 0x1A
        mov [last_tick], dx

play:
        call read_keys
        cmp byte [leaving], 1
        je leave
        xor ah, ah                      ; time for the next step?
        int 0x1A
        mov ax, dx
        sub ax, [last_tick]
        cmp ax, [delay]
        jb play
        mov [last_tick], dx

        ; the cell ahead of the head
        mov bx, [head]
        shl bx, 1
        mov di, [ss:bx]
        mov word [es:di], 0x0A00 + BODY ; the old head becomes body
        add di, [direction]
        mov al, [es:di]
        cmp al, FOOD
        je .eat
        cmp al, ' '
        jne game_over
        ; an ordinary step: the tail moves up
        mov bx, [tail]
        shl bx, 1
        mov si, [ss:bx]
        mov word [es:si], 0x0720
        mov ax, [tail]
        inc ax
        and ax, RING_CELLS - 1
        mov [tail], ax
        jmp .advance
.eat:
        inc word [score]
        push di
        call show_score
        call place_food
        pop di
        mov ax, [score]                 ; faster every fifth diamond
        mov cl, 5
        div cl
        or ah, ah
        jnz .advance
        cmp word [delay], 1
        je .advance
        dec word [delay]
.advance:
        mov ax, [head]
        inc ax
        and ax, RING_CELLS - 1
        mov [head], ax
        mov bx, ax
        shl bx, 1
        mov [ss:bx], di
        mov word [es:di], 0x0E00 + HEAD
        jmp play

game_over:
        mov word [es:di], 0x4F00 + 'X'
        mov si, over_text
        mov di, 12 * ROW + 20 * 2
        mov ah, 0x4F
        call puts
.wait:
        xor ah, ah
        int 0x16
        cmp al, 13
        je new_game
        cmp al, 27
        jne .wait

leave:
        mov ax, 0x0003                  ; a clean screen for whoever runs next
        int 0x10
        mov dx, goodbye
        mov ah, 0x09
        int 0x21
        mov ax, 0x4C00
        int 0x21

; Takes every waiting key: the arrows turn the worm (never straight back),
; Esc asks to leave.
read_keys:
        mov ah, 0x01
        int 0x16
        jz .done
        xor ah, ah
        int 0x16
        cmp al, 27
        jne .arrow
        mov byte [leaving], 1
        ret
.arrow:
        mov bx, turns
.find:
        cmp byte [bx], 0
        je read_keys
        cmp ah, [bx]
        je .turn
        add bx, 3
        jmp .find
.turn:
        mov ax, [bx + 1]
        mov dx, ax
        neg dx
        cmp dx, [direction]
        je read_keys
        mov [direction], ax
        jmp read_keys
.done:
        ret

; The walls, the title line and the help line.
draw_board:
        xor di, di
        mov ax, 0x0720
        mov cx, 80 * 25
        rep stosw
        xor di, di
        mov ax, 0x1F20
        mov cx, 80
        rep stosw
        mov si, title_text
        mov di, 2 * 2
        mov ah, 0x1F
        call puts
        mov di, ROW                     ; top and bottom walls
        mov ax, 0x0300 + WALL
        mov cx, 80
        rep stosw
        mov di, 24 * ROW
        mov cx, 80
        rep stosw
        mov di, 2 * ROW                 ; the sides
        mov cx, 22
.side:
        mov [es:di], ax
        mov [es:di + ROW - 2], ax
        add di, ROW
        loop .side
        mov si, help_text
        mov di, 24 * ROW + 16 * 2
        mov ah, 0x30
        call puts
        ret

; A diamond on a free cell inside the walls.
place_food:
        mov ax, [seed]                  ; the next pseudo-random number
        mov cx, 25173
        mul cx
        add ax, 13849
        mov [seed], ax
        xor dx, dx
        mov cx, 22 * 78
        div cx                          ; dx = 0 .. 22*78-1
        mov ax, dx
        mov cl, 78
        div cl                          ; al = row - 2, ah = column - 1
        mov bl, ah
        xor bh, bh
        inc bx
        shl bx, 1
        xor ah, ah
        add ax, 2
        mov cx, ROW
        mul cx
        add bx, ax
        cmp byte [es:bx], ' '
        jne place_food
        mov word [es:bx], 0x0D00 + FOOD
        ret

; The score, four digits at the right of the title line.
show_score:
        mov ax, [score]
        mov di, 76 * 2 + 6
        mov cx, 4
        mov bx, 10
.digit:
        xor dx, dx
        div bx
        add dl, '0'
        mov dh, 0x1E
        mov [es:di], dx
        sub di, 2
        loop .digit
        ret

; The zero-ended string at si, to es:di in attribute ah.
puts:
        lodsb
        or al, al
        jz .done
        stosw
        jmp puts
.done:
        ret

title_text: db 'ZULWORM  -  eat the diamonds, miss the walls and your tail      Score:', 0
help_text:  db ' Arrow keys steer the worm.   Esc leaves the game. ', 0
over_text:  db ' The worm is done.  Enter plays again, Esc leaves. ', 0
goodbye:    db 'Thanks for playing ZULWORM.', 13, 10, '$'
; scan code, then the step in text memory
turns:      db 0x48
            dw -ROW
            db 0x50
            dw ROW
            db 0x4B
            dw -2
            db 0x4D
            dw 2
            db 0

seed:       dw 0
score:      dw 0
delay:      dw 0
direction:  dw 0
head:       dw 0
tail:       dw 0
last_tick:  dw 0
leaving:    db 0

code_end:
