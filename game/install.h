#pragma once
// Joins every game library before the shell starts: each fills the hook tables of the libraries
// below it with its real functions.
void installGameLibraries();
