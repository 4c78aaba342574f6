; Waits for seventy vertical retraces at port 3DAh: one second.
        org 0x100
        mov dx, 0x3DA
        mov cx, 70
.frame: in al, dx               ; out of a retrace
        test al, 8
        jnz .frame
.wait:  in al, dx               ; to the start of the next
        test al, 8
        jz .wait
        loop .frame
        mov ax, 0x4C00
        int 0x21
