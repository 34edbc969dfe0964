#pragma once
// The shell helper library libwinutil.so: six functions with C linkage that a
// program finds by name after loading the library by its file name.
//
//   CaptionHeight  the height of a window caption in pixels
//   WinShortCut    makes a shell link (a desktop entry) and returns its path
//   WinFolders     the path of one of the user's shell folders (read-only)
//   StrXor         a text XOR-ed byte by byte with a repeated key
//   Rand           a pseudo-random number from 0 to range - 1
//   GrepFile       whether some line of a text file contains a text
//
// Texts, arguments and results alike, are zero-terminated UTF-8, the encoding
// of file names on this system. A text result points into a buffer of the
// library: it stays valid until the next call of the same function (the use
// of WinFolders inside WinShortCut counts as a call of WinFolders) or until
// the library is unloaded; the caller copies it and never frees it.
//
// A logical is an int: as an argument only its low byte counts (0 false, any
// other value true); as a result it is 0 or 1.
//
// The library serves one caller at a time: the result buffers and the random
// generator are shared by all calls without a lock.

#define WINUTIL_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// The caption height of the windows of this system's toolkit.
WINUTIL_EXPORT int CaptionHeight(void);

// Writes the desktop entry "<linkFolder>/<linkName>.desktop" that starts
// `target` with `arguments` in `workingFolder`, replacing one of that name.
// `arguments` is a command line in the quoting of a desktop entry's Exec key
// (blank-separated; an argument that holds a blank or a reserved character in
// double quotes, with \" \` \$ and \\ inside). A link folder that is empty or
// blank (characters of code 32 and below at both ends do not count) is the
// desktop folder; a blank link name is the file name of the target. Returns
// the full path of the link file, or "" when it could not be written or was
// refused: a target that is not a full path, a link folder that is not a full
// path or holds a "." or ".." step, a link name that holds "/" or a control
// character (a line break among them, U+0080 to U+009F, and the line and
// paragraph separators U+2028 and U+2029), a folder that is missing, a broken
// quote.
WINUTIL_EXPORT const char* WinShortCut(const char* target, const char* linkFolder, const char* arguments,
                                       const char* workingFolder, const char* linkName);

// The path of a shell folder of the current user by its name, without regard
// to letter case: "Desktop", "Programs" and "Start Menu" (the applications
// menu), "Personal" (documents), "My Music", "My Pictures", "My Video",
// "Templates", "Fonts", "AppData" and "Local AppData" (the data folder),
// "Cache". "" for any other name. Nothing is written or made.
WINUTIL_EXPORT const char* WinFolders(const char* name);

// The bytes of `text` each XOR-ed with the byte at the same position of the
// key repeated to the length of the text. Read as a zero-terminated text, the
// result ends at the first position where text and key have the same byte.
// An empty key gives the text unchanged. A scrambling kept for callers of the
// interface: it hides nothing and is never used for anything secret.
WINUTIL_EXPORT const char* StrXor(const char* text, const char* key);

// A pseudo-random number spread evenly over 0 to range - 1; 0 for a range of
// 1 or less. The generator is seeded from the clock at the first call after
// the library was loaded.
WINUTIL_EXPORT int Rand(int range);

// Whether some line of the file contains `text`. Lines end at LF (a CR before
// it is not part of the line); a Ctrl+Z byte ends the file. Without
// `caseSensitive` only the Latin letters a to z match their capitals; every
// other byte (the bytes of Cyrillic letters among them) must match exactly.
// The file is read as bytes, so the text matches only a file written in
// UTF-8 as well. An empty text matches nothing; a missing or unreadable file
// gives 0. Reading stops at the first matching line. The file is read in
// chunks, so memory stays bounded on a file without line breaks, however
// long (a device that never ends reads until the text is found).
WINUTIL_EXPORT int GrepFile(const char* text, const char* fileName, int caseSensitive);

#ifdef __cplusplus
}
#endif
