#ifndef TAVO_FSHELP_H
#define TAVO_FSHELP_H
/*
 * libfshelp.so: the file manager's support library.
 *
 * Every path is a program path ("C:\dir\name.txt") in UTF-8; the library
 * resolves it through the platform core's drive map. Names that a program
 * path cannot hold (a backslash, a control character, bytes that are not
 * UTF-8) are never listed and never touched. Output buffers belong to the
 * caller, who passes no size: each function says the most it writes.
 * Nothing is thrown; every outcome is a result code.
 */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FSHELP_EXPORT __attribute__((visibility("default")))

/* ---- Folder and file enumeration -------------------------------------
 * One enumeration (the shared search) lives between calls. A start judges
 * the first entry alone; a continuation skips to the next entry that passes.
 * Names are written with their NUL: at most 260 bytes; a longer name is
 * skipped, never cut. Entries whose names begin with "." are never reported.
 */

/* 1 first entry is a folder (name written), 0 first entry is not a folder
 * or begins with "." (nothing written), -1 nothing to enumerate (no search
 * open, nothing written). */
FSHELP_EXPORT int32_t DirFind(const char* pattern, char* name);
/* 1 next folder written; 0 end (search closed, nothing written). */
FSHELP_EXPORT int32_t DirFindN(char* name);
/* 0 closed; -1 no search was open. */
FSHELP_EXPORT int32_t DirFindKill(void);

/* The file filter: not a folder, name not beginning with ".", attribute word
 * 0 or sharing a bit with mask (read-only 1, hidden 2, system 4, archive 32).
 *
 * The date buffer receives exactly 17 bytes: "YYYY/MM/DD hh:mm" and a NUL in
 * local time, or 17 "?" and no NUL when the last-write time is zero, before
 * 1970 or beyond 2038-01-19 03:14:07 UTC.
 *
 * Result: the low 32 bits of the size read as a signed number (a file of
 * 3,000,000,000 bytes gives -1,294,967,296), so callers must take the true
 * size from the file service. A file whose low 32 bits read as -1 (such as
 * 4,294,967,295 bytes) gives -2 instead, so that it never reads as the end.
 * -1: FileFind: nothing to enumerate (no search open) or the first entry
 * fails the filter (search stays open); FileFindN: the end (search closed).
 * Nothing is written with -1. */
FSHELP_EXPORT int32_t FileFind(const char* pattern, char* name, char* date, int32_t mask);
FSHELP_EXPORT int32_t FileFindN(char* name, char* date, int32_t mask);

/* ---- Recent document path ---------------------------------------------
 * Writes the path text that ends the first 1,024 bytes of the shortcut file
 * (after its last NUL, from the drive letter of its last colon when it holds
 * one), "\", the name and a NUL: at most 1,024 bytes. When the shortcut
 * cannot be opened, or the result would not fit 1,024 bytes, only out[0]
 * becomes "?" (no NUL). Result: 0 path written, -1 the "?" answer. */
FSHELP_EXPORT int32_t GetLinkFileFullPath(const char* linkPath, const char* name, char* out);

/* ---- Split pieces -------------------------------------------------------
 * Writes source as the pieces prefix1, prefix2, ... of pieceSize bytes each;
 * the last piece holds the rest (empty when the size is a whole multiple).
 * Before each piece after the first, asks the registered disk prompt with
 * "No<n>:ディスクを入れて下さい！！" and the caption "分　割　中"; a piece that
 * cannot be created (or would be the source itself) makes the prompt come
 * back with the same number.
 * Result: 1 or more the number of pieces; -1 no transfer buffer; -2 the
 * source cannot be opened; -3 piece 1 cannot be created or would be the
 * source itself; -4 reading the source failed, or the open source changed
 * while it was split (its size or modification time is not what it was
 * when opened; the last piece is then not written); -5 a write or the
 * closing of a piece fell short (a file under the piece's name on a disk
 * without room for the whole piece is removed first to make room, only
 * when its size and the free space together hold the piece; otherwise it
 * stays as it was); -6 Cancel at a prompt (the pieces written
 * are complete); -10 a piece would need more than 11 transfers. */
FSHELP_EXPORT int32_t FileSeparateGo(const char* source, const char* prefix, int32_t pieceSize);

/* The next-disk prompt: returns 1 for OK, 2 for Cancel (any other answer
 * counts as Cancel). Without a prompt, every question answers Cancel. */
typedef int32_t (*FshelpDiskPrompt)(const char* text, const char* caption, void* context);
FSHELP_EXPORT void FshelpSetDiskPrompt(FshelpDiskPrompt prompt, void* context);

/* The checksum of the last FileSeparateGo's source, taken while its bytes
 * went into the pieces (XXH3, 64 bits, of the bytes read, which the pieces
 * hold in order). Result: 1 *checksum written, the last call returned 1 or
 * more; 0 nothing written: no call yet, or the last one failed. */
FSHELP_EXPORT int32_t FshelpSplitChecksum(uint64_t* checksum);

/* How many bytes the last FileSeparateGo read from its source (the pieces
 * hold them, in order). Result as FshelpSplitChecksum's. */
FSHELP_EXPORT int32_t FshelpSplitBytes(int64_t* bytes);

/* ---- Protected files ------------------------------------------------------
 * Scrambled, not encrypted: anyone holding this header can undo it.
 *
 * Layout: 50-byte header, then the body.
 *   0..1   zero          2..18  "TAVOPROTECTEDFILE"   19 zero
 *   20..22 extension, its first 3 bytes (cut at a character boundary),
 *          NUL-filled, unscrambled                    23 zero
 *   24..26 attribute text, NUL-filled, AttributeFieldMap   27 zero
 *   28..37 size text, NUL-filled, SizeFieldMap             38 zero
 *   39..47 password, NUL-filled, PasswordFieldShift        48..49 zero
 * Body of a plain file s(0)..s(N-1): N + 1 bytes, each through
 * BodyByteSubstitution: offset 0 and 1 hold s(0), offset 2m holds s(m) and
 * offset 2m+1 holds s(N-m) (m from 1); an empty file gives the one byte
 * BodyByteSubstitution(0).
 *
 * The scrambling rules (x a byte, arithmetic modulo 256):
 *   AttributeFieldMap(x)    = 167 * x + 91          inverse 23 * (x - 91)
 *   SizeFieldMap(x)         = 29 * (x ^ 0xA5) + 19  inverse (53 * (x - 19)) ^ 0xA5
 *   PasswordFieldShift      adds 75, 145, 46, 215, 99, 184, 21, 234, 124
 *                           to the bytes at field positions 0..8
 *   BodyByteSubstitution(x) = (x rotated by 4 bits) ^ 0x99, its own inverse
 *
 * The attribute value keeps only read-only 1, hidden 2, system 4 and
 * archive 32, on writing and on restoring.
 */

/* ext: the text after the plain file name's first "."; attr: the attribute
 * word as a decimal text (a leading blank is usual); size: the caller's
 * count of the plain file's length, not used: the size field always holds
 * the length the writer reads, so a protected file restores to the bytes it
 * was made from; password: at most 9 bytes.
 * Result: 0 written; 1 the plain file cannot be opened; 2 the protected file
 * cannot be created (also when a read-only file, a folder or a special file
 * has its name); 3 the header was not written whole; 4 the body was not
 * written whole, or the plain file changed while it was read (its size or
 * modification time is not what it was when opened); 5 the plain file is
 * 1,000,000,000 bytes or more; 6 the password is longer than 9 bytes; 9 the
 * protected path names the plain file itself. The protected file is written under a temporary name in its folder
 * and renamed into place when whole: after any result but 0 nothing new
 * stands under its name and an existing file there is untouched; on 0 an
 * existing file (or a link) of that name is replaced, never written
 * through. */
FSHELP_EXPORT int32_t AngoGo(const char* plain, const char* protectedPath, const char* ext, const char* attr,
                             const char* size, const char* password);

/* Restores beside the protected file: its name up to and including the
 * first ".", then the stored extension. Result: 0 restored; 1 the protected
 * file cannot be opened; 7 the password differs; 2 the restored file cannot
 * be created (also when a read-only file, a folder or a special file has its
 * name), the name has no dot, or the stored extension is not a name part
 * (not UTF-8, a control character, "\", "/" or ":"); 5 the header or the
 * first half of the body cannot be read, or the restored file cannot be
 * written while the first half is restored (a full disk); 6 the second half
 * of the body cannot be read, or the restored file cannot be written while
 * the second half is restored or put into place; 8 the body is not the size
 * field's length plus one byte (checked before anything is written; a body
 * too short to read gives 5 or 6 first), the restored file is not that
 * length, or the protected file changed while it was read (its size or
 * modification time is not what it was when opened); 9 the restored path names the protected file
 * itself. The restored file is written under a temporary name and renamed into place when whole: after
 * any result but 0 nothing new stands under its name and an existing file
 * there is untouched; on 0 an existing file (or a link) of that name is
 * replaced, never written through. */
FSHELP_EXPORT int32_t UnAngoGo(const char* protectedPath, const char* password);

/* ---- Word search ------------------------------------------------------------
 * 1 the file holds the word, 0 it does not, -1 the file cannot be opened,
 * -2 no read buffer. ignoreCase != 0 compares with the file's ASCII letters
 * upper-cased; the word is used as given, so the caller passes it with its
 * ASCII letters upper-cased (other bytes unchanged). An empty word is found
 * in every file that can be opened, an empty file holds no other word. */
FSHELP_EXPORT int32_t IncludeWordCheck(const char* path, const char* word, int32_t ignoreCase);

/* The same check, abandoned on request: before every read of the file (at
 * most 128 KiB apart) goOn(context) is asked, and 0 ends the check with -3.
 * A null goOn never stops. Any number of threads may check at once, each its
 * own file or the same. */
typedef int32_t (*FshelpGoOn)(void* context);
FSHELP_EXPORT int32_t IncludeWordCheckWhile(const char* path, const char* word, int32_t ignoreCase, FshelpGoOn goOn,
                                            void* context);

#ifdef __cplusplus
}
#endif

#endif
