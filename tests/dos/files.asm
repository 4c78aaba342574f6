; Files on drive C: their handles, data, positions, names, attributes,
; dates, searches, directories and the errors DOS gives.
        org 0x100
%include "record.inc"
%macro dos 2                    ; AX, DX
        mov ax, %1
        mov dx, %2
        int 0x21
%endmacro
main:   recopen
        xor cx, cx
        dos 0x3C00, mixed       ; created in any case, stored upper-case
        rec M_AX | M_CF
        mov [handle], ax
        mov bx, ax
        mov cx, 10
        dos 0x4000, data
        rec
        xor cx, cx
        dos 0x4200, 0           ; to the start
        rec M_AX | M_DX | M_CF
        dos 0x4202, 0           ; to the end: its size
        rec M_AX | M_DX | M_CF
        mov cx, 0xFFFF
        dos 0x4201, -20         ; before the start
        rec M_AX | M_DX | M_CF
        mov cx, 0x1234          ; date and time set and read back
        mov dx, 0x2345
        mov ax, 0x5701
        int 0x21
        rec
        mov ax, 0x5700
        int 0x21
        rec M_CX | M_DX | M_CF
        mov ah, 0x3E
        int 0x21
        rec
        mov ah, 0x3E            ; closed already
        int 0x21
        rec
        dos 0x3D00, lower       ; opened read-only by another case
        rec M_AX | M_CF
        mov bx, ax
        mov cx, 20
        dos 0x3F00, buffer
        rec
        recmem cs, buffer, 12
        mov cx, 4
        dos 0x4000, data        ; writing a read-only handle
        rec
        mov ax, 0x5700
        int 0x21
        rec M_CX | M_DX | M_CF
        mov ah, 0x3E
        int 0x21
        dos 0x3D00, missing
        rec
        dos 0x3D00, no_dir
        rec
        dos 0x3D02, sub         ; a directory
        rec
        dos 0x4300, missing
        rec
        dos 0x4300, no_dir
        rec
        dos 0x4300, lower
        rec M_AX | M_CX | M_CF
        dos 0x4300, sub
        rec M_AX | M_CX | M_CF
        mov cx, 1               ; read-only: no write-open
        dos 0x4301, lower
        rec M_CF
        dos 0x4300, lower
        rec M_CX | M_CF
        dos 0x3D01, lower
        rec
        xor cx, cx
        dos 0x3C00, lower       ; nor a create over it
        rec
        xor cx, cx
        dos 0x4301, lower
        rec M_CF
        mov di, renamed         ; rename, to a new name and from a missing one
        dos 0x5600, lower
        rec
        dos 0x5600, missing
        rec
        xor cx, cx
        dos 0x3C00, long_name   ; cut to 8.3
        rec M_CF
        mov bx, ax
        mov ah, 0x3E
        int 0x21
        dos 0x1A00, dta
        mov cx, 0x10
        dos 0x4E00, cut_name
        rec
        recmem cs, dta + 0x15, 1
        recmem cs, dta + 0x1A, 17
        mov cx, 0x10            ; a subdirectory: . and .. first
        dos 0x4E00, in_sub
        rec
        recmem cs, dta + 0x15, 1
        recmem cs, dta + 0x1E, 2
        mov ah, 0x4F
        int 0x21
        rec
        recmem cs, dta + 0x15, 1
        recmem cs, dta + 0x1E, 3
        mov ah, 0x4F
        int 0x21
        rec
        recmem cs, dta + 0x15, 1
        recmem cs, dta + 0x1A, 14
        mov ah, 0x4F
        int 0x21
        rec
        mov cx, 0               ; files only: . and .. not among them
        dos 0x4E00, in_sub
        rec
        recmem cs, dta + 0x1E, 10
        mov cx, 0x08            ; the volume label
        dos 0x4E00, all
        rec
        recmem cs, dta + 0x15, 1
        dos 0x4E00, missing
        rec
        dos 0x4E00, no_dir_all
        rec
        dos 0x3B00, sub         ; directories
        rec
        mov si, cwd
        dos 0x4700, 0
        rec
        recmem cs, cwd, 8
        dos 0x3B00, up
        rec
        dos 0x3B00, no_dir
        rec
        dos 0x4100, renamed     ; delete, twice
        rec
        dos 0x4100, renamed
        rec
        dos 0x4100, sub
        rec
        dos 0x4100, cut_name
        rec
        xor cx, cx              ; reads and writes near the segment's end
        dos 0x3C00, wrap
        mov [handle], ax
        mov bx, ax
        mov cx, 32
        dos 0x4000, data
        xor cx, cx
        dos 0x4200, 0
        mov ax, cs
        add ax, 0x1000
        mov ds, ax
        mov dword [0], 0        ; both places cleared first
        add ax, 0x1000
        mov es, ax
        mov dword [es:0], 0
        mov cx, 32
        dos 0x3F00, 0xFFF0      ; 16 bytes past the segment's end
        rec
        mov ax, ds
        push cs
        pop ds
        add ax, 0x1000
        recmem ax, 0, 4         ; linear: what follows the segment
        mov ax, cs
        add ax, 0x1000
        recmem ax, 0, 4         ; wrapped: the segment's own start
        mov ah, 0x3E
        mov bx, [handle]
        int 0x21
        dos 0x4100, wrap
        mov ax, 0x4C05
        int 0x21

handle:     dw 0
mixed:      db 'MiXed.TxT', 0
lower:      db 'mixed.txt', 0
missing:    db 'NOPE.TXT', 0
no_dir:     db 'NODIR\X.TXT', 0
no_dir_all: db 'NODIR\*.*', 0
sub:        db 'SUB', 0
up:         db '..', 0
renamed:    db 'RENAMED.TXT', 0
long_name:  db 'averylongname.text', 0
cut_name:   db 'AVERYLON.TEX', 0
in_sub:     db 'SUB\*.*', 0
all:        db '*.*', 0
wrap:       db 'WRAP.DAT', 0
data:       db '0123456789abcdefghijklmnopqrstuvwxyz'
buffer:     times 20 db 0
cwd:        times 64 db 0
dta:        times 128 db 0
