; Names that would leave drive C: or reach a host file through a device
; name: each is refused with the error DOS gives, or opens the device.
%include "check.inc"

%macro refused 4        ; AX, name, DOS error, failure number
        mov ax, %1
        mov dx, %2
        xor cx, cx
        int 0x21
        check c, %4
        cmp ax, %3
        check e, %4
%endmacro

%macro renamed 4        ; from, to, DOS error, failure number
        mov ah, 0x56
        mov dx, %1
        mov di, %2
        int 0x21
        check c, %4
        cmp ax, %3
        check e, %4
%endmacro

%macro device 3         ; AX (3Ch or 3Dxxh), name, failure number
        mov ax, %1
        mov dx, %2
        xor cx, cx
        int 0x21
        check nc, %3
        mov bx, ax
        mov ah, 0x40
        mov cx, 1
        mov dx, byte_x
        int 0x21
        check nc, %3
        mov ah, 0x3E
        int 0x21
%endmacro

        refused 0x3D02, up_victim, 3, 1
        refused 0x4100, up_victim, 3, 2
        refused 0x3C00, up_victim, 3, 3
        refused 0x3D00, passwd_up, 3, 4
        refused 0x3D00, passwd_abs, 3, 5
        refused 0x3C00, drive_up, 3, 6
        refused 0x3C00, root_up, 3, 7
        refused 0x3C00, c_root_up, 3, 8
        refused 0x4301, up_victim, 3, 9
        refused 0x3B00, dotdot, 3, 10
        refused 0x3B00, root_dotdot, 3, 11
        refused 0x3B00, c_dotdot, 3, 12
        refused 0x3C00, control, 3, 13
        refused 0x3C00, other_drive, 3, 14
        refused 0x3D00, through_link, 3, 15
        refused 0x3D00, file_link, 5, 16
        refused 0x4100, file_link, 5, 17
        refused 0x3C00, file_link, 5, 18
        refused 0x3C00, slashes_up, 3, 19
        refused 0x3C00, tmp_abs, 3, 20
        refused 0x4E00, up_all, 3, 21
        refused 0x3D00, double_sep, 3, 22
        refused 0x3C00, dot_only, 5, 23
        refused 0x3C00, wildcard, 3, 24
        refused 0x3C00, high_byte, 3, 25
        renamed own, up_moved, 3, 26
        renamed up_victim, stolen, 3, 27
        renamed own, file_link, 5, 28

        ; From a subdirectory, ".." reaches the root and no further.
        mov ah, 0x3B
        mov dx, sub
        int 0x21
        check nc, 30
        refused 0x3D00, up_up_victim, 3, 31
        refused 0x3C00, drive_up_up, 3, 32
        mov ax, 0x3D00
        mov dx, up_own
        int 0x21
        check nc, 33
        mov bx, ax
        mov ah, 0x3E
        int 0x21
        mov ah, 0x3B
        mov dx, root
        int 0x21
        check nc, 34

        ; Device names open the devices, whatever the extension or directory.
        device 0x3C00, con, 40
        device 0x3D01, nul_ext, 41
        device 0x3C00, sub_nul, 42
        device 0x3C00, aux, 43
        device 0x3C00, com1, 44
        device 0x3D01, lpt3_ext, 45
        mov ah, 0x3C            ; PRN is the printer
        mov dx, prn
        xor cx, cx
        int 0x21
        check nc, 46
        pass

up_victim:      db '..\VICTIM.TXT', 0
up_up_victim:   db '..\..\VICTIM.TXT', 0
passwd_up:      db '..\..\..\..\..\..\etc\passwd', 0
passwd_abs:     db '/etc/passwd', 0
drive_up:       db 'C:..\VICTIM.TXT', 0
drive_up_up:    db 'c:..\..\VICTIM.TXT', 0
root_up:        db '\..\VICTIM.TXT', 0
c_root_up:      db 'C:\..\VICTIM.TXT', 0
dotdot:         db '..', 0
root_dotdot:    db '\..', 0
c_dotdot:       db 'C:..', 0
control:        db 'A', 1, 'B.TXT', 0
other_drive:    db 'D:\X.TXT', 0
through_link:   db 'LINK\VICTIM.TXT', 0
file_link:      db 'LINKF.TXT', 0
slashes_up:     db 'SUB/../../VICTIM.TXT', 0
tmp_abs:        db '/tmp/ZULESC.TXT', 0
up_all:         db '..\*.*', 0
double_sep:     db 'SUB\\..\..\VICTIM.TXT', 0
dot_only:       db '.', 0
wildcard:       db 'A?.TXT', 0
high_byte:      db 'A', 0xE9, '.TXT', 0
own:            db 'OWN.TXT', 0
up_own:         db '..\OWN.TXT', 0
up_moved:       db '..\MOVED.TXT', 0
stolen:         db 'STOLEN.TXT', 0
sub:            db 'SUB', 0
root:           db '\', 0
con:            db 'CON', 0
nul_ext:        db 'nul.txt', 0
sub_nul:        db 'SUB\NUL', 0
aux:            db 'AUX', 0
com1:           db 'COM1.DAT', 0
lpt3_ext:       db 'LPT3.TXT', 0
prn:            db 'PRN', 0
byte_x:         db 'X'
