// The page around the program: importing a dropped or chosen results file and exporting the
// history as CSV, through the functions the program exports.
'use strict';
var Module = {
  printErr: function(text) { console.error(text); },
};

function showImportResult(text) {
  var dialog = document.getElementById('import-dialog');
  document.getElementById('import-text').textContent = text;
  dialog.showModal();
}

// The same import as lumora-data import: the file is handed over whole, the program checks it
// and replaces the history only when all of it is good. The file keeps its own name, so the messages name it as the user knows it; characters a
// path would read otherwise are replaced.
function importFile(file) {
  var name = file.name.replace(/[^A-Za-z0-9._ -]/g, '_');
  if (name === '' || name === '.' || name === '..') name = 'results.csv';
  file.arrayBuffer().then(function(bytes) {
    var dir = '/import';
    if (!Module.FS.analyzePath(dir).exists) Module.FS.mkdir(dir);
    Module.FS.writeFile(dir + '/' + name, new Uint8Array(bytes));
    return Module.lumoraRun('lumora_web_import', [name]).then(function(answer) {
      Module.FS.unlink(dir + '/' + name);
      var newline = answer.indexOf('\n');
      var ok = answer.slice(0, newline) === 'ok';
      var message = answer.slice(newline + 1);
      showImportResult(ok ? 'Imported ' + name + '. ' + message : 'Not imported: ' + message);
    });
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
      showImportResult('The history could not be read for export.');
      return;
    }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([csv], { type: 'text/csv' }));
    link.download = 'lumora-history.csv';
    link.click();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 1000);
  });
});
