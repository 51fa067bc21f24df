// Stands in for a layer library that has no source file yet.
