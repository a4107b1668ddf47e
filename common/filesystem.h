#pragma once

// The file systems a pen can be formatted with.
enum class FileSystem { Fat32, Ntfs };

// How a copy is checked after it is written: only that every file is there
// with its size, or byte for byte against the source's MD5 digests.
enum class IntegrityMode { Quick, Md5 };
