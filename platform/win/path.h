#pragma once
// Windows-style relative paths ("Game Data\Graphics\mouse.shp": backslashes or slashes, any case)
// turned into real paths under a root folder, matching each component without regard to case.
// Paths from data never leave the root: "..", absolute paths ("\x", "/x", "C:x", "\\server") and
// empty components that would make one are refused.
#include <string>
#include <string_view>

// An existing file or folder under root. False when a component is missing or the path is refused.
bool winResolvePath(const std::string& root, std::string_view rel, std::string* out);

// A path for a file or folder to be created: every component that exists is matched without regard
// to case (so an existing "ZIDEDAVI.INI" is found for "Zidedavi.ini"); the first missing one and
// those after it are kept as given. False only when the path is refused.
bool winResolveNewPath(const std::string& root, std::string_view rel, std::string* out);

// For paths built in code as root + "\relative\path": strips one leading backslash or slash, then
// resolves as winResolveNewPath. Not for paths that come from data files.
bool winRootPath(const std::string& root, std::string_view rootRelative, std::string* out);

// Joins a real folder and one name with a single slash.
std::string winJoinPath(std::string_view folder, std::string_view name);
// The folder part of a real path (without the trailing slash; "/" stays "/"), and the last part.
std::string winPathFolder(std::string_view path);
std::string winPathName(std::string_view path);
