// The copybook library: print request, pinyin table, page backgrounds, the two pages,
// printing and PDF export. Its pieces live in the files beside this one.
