; Time: the vertical retrace on port 3DAh, the timer's int 08h, the BIOS
; tick count through int 1Ah and at 0040h:006Ch. Figures that depend on
; where a wait starts are compared with a tolerance.
        org 0x100
%include "record.inc"
main:   recopen
        call tick_edge
        mov ah, 0x00            ; int 1Ah and the BIOS data agree
        int 0x1A
        push ds
        push word 0x40
        pop ds
        sub dx, [0x6C]
        pop ds
        mov ax, dx
        rec M_AX
        call ticks              ; seventy retraces: one second
        mov [start], dx
        mov cx, 70
.frame: call retrace
        loop .frame
        call ticks
        sub dx, [start]
        mov ax, dx
        rectol 1
        mov ax, 0x3508          ; int 08h counted over 18 BIOS ticks
        int 0x21
        mov [old08], bx
        mov [old08 + 2], es
        mov ax, 0x2508
        mov dx, on_timer
        int 0x21
        call tick_edge
        mov word [count], 0
        call ticks
        add dx, 18
        mov [start], dx
.wait:  call ticks
        cmp dx, [start]
        jne .wait
        mov ax, [count]
        rectol 1
        push ds
        mov ax, 0x2508
        lds dx, [old08]
        int 0x21
        pop ds
        call tick_edge          ; retraces in 18 ticks
        call ticks
        add dx, 18
        mov [start], dx
        xor si, si
.count: call retrace
        inc si
        call ticks
        cmp dx, [start]
        jne .count
        mov ax, si
        rectol 2
        mov ax, 0x4C00
        int 0x21

ticks:  push ax
        push cx
        mov ah, 0
        int 0x1A
        pop cx
        pop ax
        ret

; Returns just after the tick count changed.
tick_edge:
        call ticks
        mov [edge], dx
.same:  call ticks
        cmp dx, [edge]
        je .same
        ret

; Returns at the start of the next vertical retrace.
retrace:
        push ax
        push dx
        mov dx, 0x3DA
.in:    in al, dx
        test al, 8
        jnz .in
.out:   in al, dx
        test al, 8
        jz .out
        pop dx
        pop ax
        ret

on_timer:
        inc word [cs:count]
        jmp far [cs:old08]

start:  dw 0
edge:   dw 0
count:  dw 0
old08:  dd 0
