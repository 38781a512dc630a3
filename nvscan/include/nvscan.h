/* nvscan: turns the error-log and data-log records of a controller's flash store into CSV.
 *
 * The library keeps ONE global state: the labels read from a list file, the record buffer
 * and at most one open CSV file. One conversion runs at a time; the calls are not safe for
 * concurrent use and must all come from the same thread (or be serialised by the caller).
 *
 * Usual order: SetUsingListFile, CreateCSVFile, any number of AddEntry (or the two specific
 * add calls), CloseCSVFile. ParseBinaryFile does all of it for a raw section file.
 *
 * Every function returns 1 (success) or 0 (failure) and never lets an exception escape.
 * Paths are null-terminated byte strings (UTF-8 on Linux). The CSV file is written to a
 * temporary file beside it and renamed into place only when it is complete, so a failed
 * conversion leaves an existing file of that name untouched.
 *
 * Unloading the library finishes an open CSV file as CloseCSVFile would.
 */
#ifndef NVSCAN_H
#define NVSCAN_H

/* The calling-convention word of the original interface: empty on this platform. */
#define NVSCAN_CALL

#if defined(__GNUC__)
#define NVSCAN_API __attribute__((visibility("default")))
#else
#define NVSCAN_API
#endif

#ifdef __cplusplus
#define NVSCAN_NOEXCEPT noexcept
extern "C" {
#else
#define NVSCAN_NOEXCEPT
#endif

/* Log kinds for ParseBinaryFile. */
#define NVSCAN_ERROR_LOG 0
#define NVSCAN_DATA_LOG 1

/* Reads the section geometry ("NVS Label:" lines) and error names ("ERROR Label:" lines)
 * from a list file and sets up a record buffer for the larger section. Records already
 * stored are dropped. 1 when the file was read and a buffer could be set up. */
NVSCAN_API int NVSCAN_CALL SetUsingListFile(const char* listFilePath) NVSCAN_NOEXCEPT;

/* Adds one record, choosing the log by its length: as a data-log record when it has the
 * data-log record size, then as an error-log record when it has the error-log record size;
 * the result is that of the last of these adds. entrySize is accepted for compatibility and
 * ignored. 0 when the length fits neither log, there is no record buffer, or the CSV file
 * already holds the other log (so with equal record sizes the error-log add that follows an
 * accepted data-log record answers 0); otherwise 1, also when the record was dropped
 * (wrong CRC, erased slot, no room left). */
NVSCAN_API int NVSCAN_CALL AddEntry(const unsigned char* record, unsigned int length,
                                    unsigned int entrySize) NVSCAN_NOEXCEPT;

/* Adds one error-log record; results as for AddEntry. */
NVSCAN_API int NVSCAN_CALL AddErrorLogEntry(const unsigned char* record,
                                            unsigned int length) NVSCAN_NOEXCEPT;

/* Adds one data-log record; entrySize is ignored; results as for AddEntry. */
NVSCAN_API int NVSCAN_CALL AddDataLogEntry(const unsigned char* record, unsigned int length,
                                           unsigned int entrySize) NVSCAN_NOEXCEPT;

/* Converts a raw section file of the given log kind (NVSCAN_ERROR_LOG or NVSCAN_DATA_LOG)
 * into a CSV file, using the geometry of the list file. 1 when the CSV file was written. */
NVSCAN_API int NVSCAN_CALL ParseBinaryFile(const char* binaryPath, const char* listFilePath,
                                           int logKind, const char* csvPath) NVSCAN_NOEXCEPT;

/* Starts a new CSV file (an unfinished one is discarded) and forgets the stored records.
 * 1 when the file could be created. */
NVSCAN_API int NVSCAN_CALL CreateCSVFile(const char* csvPath) NVSCAN_NOEXCEPT;

/* Writes the stored records, newest first, and puts the finished file in place.
 * 0 when no CSV file was open or it could not be written. */
NVSCAN_API int NVSCAN_CALL CloseCSVFile(void) NVSCAN_NOEXCEPT;

/* Function pointer types for callers that bind the library at run time by name. */
typedef int(NVSCAN_CALL* NvscanSetUsingListFileFn)(const char*);
typedef int(NVSCAN_CALL* NvscanAddEntryFn)(const unsigned char*, unsigned int, unsigned int);
typedef int(NVSCAN_CALL* NvscanAddErrorLogEntryFn)(const unsigned char*, unsigned int);
typedef int(NVSCAN_CALL* NvscanAddDataLogEntryFn)(const unsigned char*, unsigned int, unsigned int);
typedef int(NVSCAN_CALL* NvscanParseBinaryFileFn)(const char*, const char*, int, const char*);
typedef int(NVSCAN_CALL* NvscanCreateCSVFileFn)(const char*);
typedef int(NVSCAN_CALL* NvscanCloseCSVFileFn)(void);

#ifdef __cplusplus
}
#endif

#endif /* NVSCAN_H */
