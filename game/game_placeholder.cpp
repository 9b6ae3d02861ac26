// Placeholder so the library has a source until its first module lands; delete when adding one.
