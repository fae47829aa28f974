document.writeln('<br><font color="red" size="2">ROR Ededir is off</font><br>');
