; An MZ program: its relocation applied, its stack, PSP and environment.
        bits 16
        cpu 386
        section header start=0
        db 'MZ'
        dw (32 + code_bytes) % 512, (32 + code_bytes + 511) / 512
        dw 1, 2, 0x20, 0x20     ; one relocation, two header paragraphs
        dw code_paras, 0x100    ; SS:SP
        dw 0, start, 0, 28, 0
        dw fixup + 1, 0         ; the relocation: the word after "mov ax,"
        section code follows=header vstart=0
start:
fixup:  mov ax, 0               ; becomes the load segment
        mov bx, cs
        cmp ax, bx
        jne fail1
        cmp sp, 0x100
        jne fail2
        cmp word [ds:0], 0x20CD ; DS is the PSP
        jne fail3
        mov es, [ds:0x2C]
        cmp dword [es:0], 'COMS'
        jne fail4
        mov ax, 0x4C00
        int 0x21
fail1:  mov ax, 0x4C01
        int 0x21
fail2:  mov ax, 0x4C02
        int 0x21
fail3:  mov ax, 0x4C03
        int 0x21
fail4:  mov ax, 0x4C04
        int 0x21
code_end:
code_bytes equ code_end - start
code_paras equ (code_bytes + 15) / 16
