; Divide faults through a handler of the program's own: the return address
; is the faulting instruction (286 on), and the handler steps over it.
; DOS's own int 00h handler is not called: in DOSBox it returns to the
; faulting instruction for ever (see fault.known).
        org 0x100
%include "record.inc"
main:   recopen
        mov ax, 0x2500
        mov dx, on_fault
        int 0x21
        xor dx, dx
        mov ax, 1
        xor cx, cx
        div cx                  ; by zero
        rec M_AX | M_BX | M_CX
        mov dx, 2
        mov ax, 0
        mov cx, 1
        div cx                  ; quotient too large
        rec M_AX | M_BX | M_CX
        mov ax, 0x8000
        cwd
        mov cx, -1
        idiv cx                 ; signed overflow
        rec M_AX | M_BX | M_CX
        aam 0                   ; by zero
        rec M_AX | M_BX | M_CX
        mov ax, 0x4C01
        int 0x21

; The handler records where the fault happened and steps over the division.
on_fault:
        push bp
        mov bp, sp
        mov bx, [bp + 2]        ; the faulting IP
        sub bx, main
        mov cx, [bp + 6]        ; the flags pushed
        and cx, 0x0200
        add word [bp + 2], 2
        pop bp
        iret
