// The page around the program: a dropped or chosen results file handed to the program, and the
// history exported as CSV, through the functions the program exports.
'use strict';
var Module = {
  printErr: function(text) { console.error(text); },
};

function showMessage(text) {
  var dialog = document.getElementById('page-dialog');
  document.getElementById('page-dialog-text').textContent = text;
  dialog.showModal();
}

// A dropped or chosen file goes to the program as a file dropped on its screen: the main window
// asks whether to import it and imports it as lumora-data import does, with the same checks and
// messages, in its own dialogs. The file keeps its own name, so the messages name it as the
// user knows it; characters a path would read otherwise are replaced. Only the latest file is
// kept in the page, until the next one.
function importFile(file) {
  var name = file.name.replace(/[^A-Za-z0-9._ -]/g, '_');
  if (name === '' || name === '.' || name === '..') name = 'results.csv';
  file.arrayBuffer().then(function(bytes) {
    var dir = '/import';
    if (!Module.FS.analyzePath(dir).exists) Module.FS.mkdir(dir);
    Module.FS.readdir(dir).forEach(function(old) {
      if (old !== '.' && old !== '..') Module.FS.unlink(dir + '/' + old);
    });
    Module.FS.writeFile(dir + '/' + name, new Uint8Array(bytes));
    return Module.lumoraRun('lumora_web_drop', [name]);
  });
}

document.getElementById('file').addEventListener('change', function(e) {
  if (e.target.files.length > 0) importFile(e.target.files[0]);
  e.target.value = '';
});
document.addEventListener('dragover', function(e) {
  e.preventDefault();
  document.body.classList.add('dragging');
});
document.addEventListener('dragleave', function() { document.body.classList.remove('dragging'); });
document.addEventListener('drop', function(e) {
  e.preventDefault();
  document.body.classList.remove('dragging');
  if (e.dataTransfer.files.length > 0) importFile(e.dataTransfer.files[0]);
});
document.getElementById('export').addEventListener('click', function(e) {
  e.preventDefault();
  Module.lumoraRun('lumora_web_export').then(function(csv) {
    if (csv === '') {
      showMessage('The history could not be read for export.');
      return;
    }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([csv], { type: 'text/csv' }));
    link.download = 'lumora-history.csv';
    link.click();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 1000);
  });
});
