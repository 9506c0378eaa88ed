-- Who wrote a receipt's file back: the start of the program (its working
-- folder and process) that took the file out of the receipt and wrote it.
-- Another start of the same workstation that could not write it itself
-- reads it here and names that start instead of saying it was not written.
ALTER TABLE MORVALINE_RECIBO ADD GRAVADO_POR VARCHAR(1000);
