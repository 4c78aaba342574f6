; Lantern Lights: the issue's own DOS program, a .COM file assembled by nasm
; when the issue is built. It writes a greeting, waits for a key and ends.
; Edit the text between the quotes; $ ends it for DOS.
        org 100h
        mov ah, 09h             ; DOS: write a $-ended string
        mov dx, greeting
        int 21h
        mov ah, 00h             ; BIOS: wait for a key
        int 16h
        mov ax, 4C00h           ; DOS: end with exit code 0
        int 21h
greeting:
        db 13, 10, "  Lantern Lights, from the Riverside Computer Club.", 13, 10
        db 13, 10, "  Press any key to go back to the magazine.", 13, 10, "$"
