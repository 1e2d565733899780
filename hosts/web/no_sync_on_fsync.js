// Link library of the page: fsync does not write the data folder to IndexedDB. Built with
// ASYNCIFY, the system's fd_sync runs a whole IndexedDB sync of the folder and suspends the
// program until it ends, in the middle of every save: the save's temporary file and the
// states between its steps reached storage, alongside and out of order with the page's own
// syncs. The folder is written back by the page after each piece of work instead.
mergeInto(LibraryManager.library, {
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    return 0;
  },
});
