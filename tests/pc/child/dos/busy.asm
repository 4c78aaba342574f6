; A busy loop of 10 million instructions (the benchmark's load).
        org 0x100
        mov dx, 50
.outer: mov cx, 50000
.inner: dec cx                  ; dec, jnz: 2 instructions a turn
        jnz .inner
        dec dx
        jnz .outer
        mov ax, 0x4C00
        int 0x21
