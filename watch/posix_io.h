// Small pieces of file work shared by the files the program reads and writes.
#pragma once

#include <string>

// "action 'path': reason", the reason taken from errno as it stands.
std::string ErrnoText(const std::string& action, const std::string& path);

// Writes every byte, going on after interrupted writes. False, errno set, on failure.
bool WriteAll(int fd, const std::string& bytes);
