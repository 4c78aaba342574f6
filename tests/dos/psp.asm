; The PSP as DOS lays it out: the command tail, the two FCBs parsed from
; it, the handle table, the environment with the program's own name, the
; registers at the start, and the end through the word on the stack.
        org 0x100
%include "record.inc"
main:   pusha                   ; the registers a program starts with
        mov bp, sp
        mov ax, cs              ; DX: the PSP, as a distance from it
        sub [bp + 10], ax
        recopen
        recmem ss, bp, 16
        add sp, 16
        recmem cs, 0, 2         ; int 20h
        recmem cs, 0x18, 20     ; the handle table
        recmem cs, 0x32, 2      ; its size
        recmem cs, 0x50, 3      ; int 21h, retf
        recmem cs, 0x5C, 12     ; the FCBs from the command tail
        recmem cs, 0x6C, 12
        recmem cs, 0x80, 14     ; the command tail
        mov ah, 0x62
        int 0x21
        mov ax, cs
        sub bx, ax
        rec M_BX
        mov ah, 0x51
        int 0x21
        mov ax, cs
        sub bx, ax
        rec M_BX
        mov ah, 0x2F            ; the DTA at PSP:80h
        int 0x21
        mov ax, es
        mov cx, cs
        sub ax, cx
        rec M_AX | M_BX
        mov es, [0x2C]          ; the environment: the program's name after it
        xor di, di
        xor al, al
        mov cx, 0x8000
.var:   repne scasb
        scasb
        jne .var
        mov ax, [es:di]
        rec M_AX
        add di, 2
        recmem es, di, 11
        ret                     ; to the int 20h at PSP:0000h
